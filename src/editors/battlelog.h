#pragma once
// The battle log window.
#include <QWidget>

namespace mf {

class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
};

} // namespace mf
