#pragma once
// The text editor for message texts and scripts.
#include <QWidget>

namespace mf {

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
};

} // namespace mf
