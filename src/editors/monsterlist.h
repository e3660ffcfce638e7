#pragma once
// The monster-list editor of the current level.
#include <QWidget>

namespace mf {

class TForm13 : public QWidget {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);
};

} // namespace mf
