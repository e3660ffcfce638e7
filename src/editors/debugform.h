#pragma once
// The debug form: switches parts of the frame tick, edits portrait data.
#include <QWidget>

namespace mf {

class TForm14 : public QWidget {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);
};

} // namespace mf
