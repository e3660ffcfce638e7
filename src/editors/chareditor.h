#pragma once
// The character and monster editor.
#include <QWidget>

namespace mf {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

} // namespace mf
