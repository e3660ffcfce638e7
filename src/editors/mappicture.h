#pragma once
// The big map picture; the game never shows it itself.
#include <QWidget>

namespace mf {

class TForm12 : public QWidget {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);
};

} // namespace mf
