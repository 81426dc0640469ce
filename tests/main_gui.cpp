#include <QApplication>
#include <gtest/gtest.h>

// QT_QPA_PLATFORM=offscreen comes from CTest's environment. Listing the tests at build time
// runs without it, and needs no application object.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
