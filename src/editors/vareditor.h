#pragma once
// The script variable editor.
#include <QWidget>

namespace mf {

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
};

} // namespace mf
