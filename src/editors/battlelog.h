#pragma once
// The battle log window.
#include <QWidget>

namespace mf {

class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
};

// The battle log, when the setting enables it: shown (without taking the
// keyboard) and emptied at a battle's start, one line per battle event.
void ShowBattleLog();
void AddToBattleLog(const QString& line);

} // namespace mf
