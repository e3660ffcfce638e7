#pragma once
// The settings dialog, shown modeless; closing it hides it.
#include <QWidget>

namespace mf {

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};

} // namespace mf
