#pragma once
// The perk editor.
#include <QWidget>

namespace mf {

class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
};

} // namespace mf
