#pragma once

#include "platform/webengine/GeneratedPageScheme.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <memory>

namespace brisklet::test {

// Runs a script in the page and waits for its answer (an invalid value after 30 s). An answer
// that comes later finds the wait gone and is dropped.
inline QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QEventLoop loop;
    auto result = std::make_shared<QVariant>();
    const QPointer<QEventLoop> waiting(&loop);
    page->runJavaScript(script, [result, waiting](const QVariant& value) {
        *result = value;
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return *result;
}

} // namespace brisklet::test

// The scheme is registered before the application object, as the program does.
#define BRISKLET_WEBENGINE_TEST_MAIN(TestClass)                                                    \
    int main(int argc, char** argv) {                                                              \
        brisklet::webengine::GeneratedPageScheme::registerScheme();                                \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
