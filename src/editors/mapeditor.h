#pragma once
// The map editor; it edits the level being played.
#include <QWidget>

namespace mf {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace mf
