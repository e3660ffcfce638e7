#pragma once
// The card editor and its card faces.
#include <QWidget>

namespace mf {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

} // namespace mf
