#pragma once
// The battle log window.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace mf {

class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    // Captions from the game's string table, set each time the window shows.
    void FormShow();

    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window the two functions below write to (the constructor registers
// itself, the destructor withdraws); with none registered they do nothing.
void setBattleLogWindow(TForm9* window);
TForm9* battleLogWindow();

// The battle log, when the setting enables it: shown (without taking the
// keyboard) and emptied at a battle's start, one line per battle event.
void ShowBattleLog();
void AddToBattleLog(const QString& line);

} // namespace mf
