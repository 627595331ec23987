#include "app/QtHandOver.h"

#include <QMetaObject>

void QtHandOver::post(std::function<void()> job) {
    QMetaObject::invokeMethod(target_, std::move(job), Qt::QueuedConnection);
}
