#pragma once
// The settings dialog, shown modeless; closing it hides it. Every control
// writes its setting at once; OK writes mf.cfg and reads it back. There is no
// cancel: what was changed stays changed for this run.
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace mf {

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // Fills the dialog each time it opens: captions, check boxes, the
    // full-screen size, language and speeds from mf.cfg, sliders, fields.
    void FormShow();
    void Button1Click(); // Set: the typed language, when it is installed
    void Button2Click(); // OK
    void Button3Click(); // movement defaults
    void Button4Click(); // graphics defaults
    void Button5Click(); // full screen (hidden group)

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr,
              *GroupBox5 = nullptr, *GroupBox6 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QSlider *TrackBar1 = nullptr, *TrackBar2 = nullptr, *TrackBar3 = nullptr, *TrackBar4 = nullptr,
            *TrackBar5 = nullptr, *TrackBar6 = nullptr, *TrackBar7 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
              *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr,
              *CheckBox9 = nullptr, *CheckBox10 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectActions();
};

// What the hidden "init" button runs. A seam: the full-screen viewer is the
// program's (src/app), which binds the switch to it; empty: nothing.
std::function<void()>& initFullscreenHook();

} // namespace mf
