#pragma once
// The item editor.
#include <QWidget>

namespace mf {

class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
};

} // namespace mf
