#pragma once

#include <QMutex>
#include <QSet>
#include <QString>

// Names this process holds (its lock files, its recovery writers), from any
// thread: what an earlier process with the same id left behind is told from
// ours by not being here.
class TProcessNames {
public:
    bool contains(const QString& name) const {
        QMutexLocker locker(&mutex_);
        return names_.contains(name);
    }
    void set(const QString& name, bool held) {
        QMutexLocker locker(&mutex_);
        if (held)
            names_.insert(name);
        else
            names_.remove(name);
    }

private:
    mutable QMutex mutex_;
    QSet<QString> names_;
};
