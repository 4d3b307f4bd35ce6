#include "app/QuillfernApp.h"

#include <QApplication>
#include <QMainWindow>

#include "platform/TextCodec.h"

CQuillfernApp::CQuillfernApp(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}
CQuillfernApp::~CQuillfernApp() = default;

int CQuillfernApp::Run() {
    platform::InitLocale();
    QApplication application(m_argc, m_argv);
    QMainWindow window;
    window.setWindowTitle("Quillfern");
    window.resize(1000, 700);
    window.show();
    return application.exec();
}
