// The yardstick of the start-up benchmark: the smallest Qt 6 window, a label.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label("Glyphary");
    label.resize(300, 100);
    label.show();
    return app.exec();
}
