#pragma once
// The debug form: switches the eight sections of the frame tick, sets the
// steps taken on the level, and edits the body-part placement files that the
// portrait reads.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace mf {

class TForm14 : public QWidget {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);

    void FormShow();
    void CheckBoxClick(int n, bool checked); // n = 1..8
    void Button1Click(); // set level steps
    void Button2Click(); // read
    void Button3Click(); // set
    void Button4Click(); // set all

    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
              *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The placement file of the chosen sex and part for an id; action names
    // the button pressed in a refusal.
    QString placementFile(int id, const char* action) const;
    // The four typed values, refused unless the portrait can read them.
    void checkValues(const char* action) const;
    void writeValues(int id, const char* action) const;
    // The four value fields hold a file read or values typed: a fresh
    // form's zeros are no placement.
    bool valuesHeld_ = false;
};

} // namespace mf
