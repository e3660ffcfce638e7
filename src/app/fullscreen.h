#pragma once
// The container of the full-screen viewer: not a window of its own.
#include <QObject>

namespace mf {

class TForm15 : public QObject {
    Q_OBJECT
public:
    explicit TForm15(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace mf
