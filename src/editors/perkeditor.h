#pragma once
// The perk editor: one perk file at a time; "save" also puts the perk into the
// live table. Works on G().tempperk; G().pemode chooses whether the eight
// value fields show the bonuses (1) or the requirements (2).
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace mf {

class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    void FormShow();
    void ListBox1Click(int index);
    void Button1Click(); // save
    void Button2Click(); // load
    void Button3Click(); // SET BONUSES
    void Button4Click(); // SET REQUIREMENTS
    void Button5Click(); // add override
    void Timer1Timer();
    void FillList();
    void ShowPerkData();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
              *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    // Copies the controls into the working record for the current mode. With
    // report, the first field that does not read throws and the record is
    // left alone; without, the fields before it are taken, as the timer does.
    void takeControls(bool report);
    // Bold caption and the mode's own fields for the mode in use.
    void showMode(bool bonuses);
    bool shownBefore_ = false;
    // Whether the working perk may be written: one was loaded, or the author
    // typed into its fields. A fresh editor holds no perk to save.
    bool hasPerk() const { return loaded_ || typed_; }
    bool loaded_ = false, typed_ = false;
};

} // namespace mf
