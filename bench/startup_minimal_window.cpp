// The baseline of bench_startup: a minimal Qt program that shows one window and ends.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 746);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.close();
        app.quit();
    });
    return app.exec();
}
