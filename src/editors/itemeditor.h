#pragma once
// The item editor: one item file at a time with its name override in one
// language, the loot list as free text, and "Give Player". Works on
// G().temploot.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace mf {

class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    void FormShow();
    void ListBox1Click(int index);
    void Button1Click(); // Load
    void Button2Click(); // Save
    void Button3Click(); // Give Player
    void Button4Click(); // loot list load
    void Button5Click(); // loot list save
    void Timer1Timer();

    QLineEdit *LabeledEdit1 = nullptr, *LabeledEdit2 = nullptr, *LabeledEdit3 = nullptr, *LabeledEdit4 = nullptr,
              *LabeledEdit5 = nullptr, *LabeledEdit6 = nullptr, *LabeledEdit7 = nullptr, *LabeledEdit8 = nullptr,
              *LabeledEdit9 = nullptr, *LabeledEdit10 = nullptr, *LabeledEdit11 = nullptr,
              *LabeledEdit12 = nullptr, *LabeledEdit13 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    // Copies the controls into the working record in the timer's order. With
    // report, the first field that does not read throws and the record is
    // left alone; without, the fields before it are taken, as the timer does.
    void takeControls(bool report);
    void showRecord();

    // Whether the working item may be written: one was loaded, or the author
    // typed into its fields. A fresh editor holds no item to save.
    bool hasItem() const { return loaded_ || typed_; }
    bool loaded_ = false, typed_ = false;
    bool lootHeld_ = false; // the loot list box was loaded or typed into
};

} // namespace mf
