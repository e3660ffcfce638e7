#pragma once
// The monster-list editor of the current level: which monsters may appear
// there (monsterlist), read from and saved to the level's monster list file.
#include <QWidget>

class QListWidget;
class QPushButton;

namespace mf {

class LevelWatch;

class TForm13 : public QWidget {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);

    void Button1Click(); // Read
    void Button2Click(); // Save
    void Button3Click(); // sel all
    void Button4Click(); // clr all
    // Rebuilds the list: always 101 entries, so an entry's row is its monster id.
    void ShowMonData();

    QListWidget* CheckListBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

private:
    // The list shows the monster list of one level: another level put in
    // play empties it, as before Read.
    LevelWatch* watch_ = nullptr;
};

} // namespace mf
