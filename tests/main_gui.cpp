#include <QApplication>
#include <gtest/gtest.h>

// QT_QPA_PLATFORM=offscreen comes from CTest's environment.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
