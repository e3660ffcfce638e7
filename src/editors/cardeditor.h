#pragma once
// The card editor: one card at a time in the working record (tempcard), read
// and written as cards/<id>.crd, its name override, and the three hand-card
// faces rendered from it into textures/cards/<celang>/.
#include "core/gamestate.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace mf {

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // Fonts, the card list (up to the first missing card file), the effect
    // names, and the language field.
    void FormShow();
    // Copies the controls into tempcard, silently stopping at the first field
    // that is not a whole number.
    void Timer1Timer();
    void Button1Click();  // load
    void Button2Click();  // save
    void Button3Click();  // Make card image: preview only
    void Button4Click();  // Save: render and save the faces
    void Button5Click();  // All: the faces of every listed card
    void Button6Click();  // Refr.
    void Button7Click();  // title font
    void Button8Click();  // text font
    void Button9Click();  // ok: the language's string table into temparr
    void Button10Click(); // orr: the name override
    void ComboBox2Change(int index);
    void ComboBox3Change(int index);
    void LabeledEdit7Change(const QString& text);

    // Renders the faces of crd with picture number id, variants 2, 1, 0, into
    // the preview; with s, also writes them as PNG files.
    void MakeCard(const card& crd, int id, bool s);

    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QLineEdit *LabeledEdit1 = nullptr, *LabeledEdit2 = nullptr, *LabeledEdit3 = nullptr, *LabeledEdit4 = nullptr,
              *LabeledEdit5 = nullptr, *LabeledEdit6 = nullptr, *LabeledEdit7 = nullptr, *LabeledEdit8 = nullptr,
              *LabeledEdit9 = nullptr, *LabeledEdit10 = nullptr, *LabeledEdit11 = nullptr, *LabeledEdit12 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr,
                *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr, *Button10 = nullptr,
                *Button11 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
    QLabel* Image1 = nullptr; // 140 x 220, the last face made, unscaled from its top-left
    QTimer* Timer1 = nullptr;

    // The fonts of the faces (title, text) and those the two font dialogs
    // hold: the last chosen or the defaults.
    QFont f1, f2;
    QFont FontDialog1, FontDialog2;
    // The face last put into the preview.
    QImage preview() const { return preview_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectActions();
    // The controls over the card c, in the timer's order, up to the first
    // field that is not a whole number (false then); quiet, or with a message
    // naming that field.
    bool readControls(card& c, bool quiet) const;
    // tempcard from the controls, all or nothing; false (after a message) when
    // a field does not read.
    bool takeControls();
    void showCard(const card& c);
    // The card id typed, 0..1000; nothing (after a message) otherwise.
    std::optional<int> cardId() const;
    void loadTyped();

    // Whether the working card may be written: one was loaded, or the author
    // typed into its fields. A fresh editor holds no card to save.
    bool hasCard() const { return loaded_.has_value() || typed_; }
    // The card as its file is written: a name shown from the language's
    // override and left as it was keeps the file's own name.
    card cardToWrite() const;
    void cardLoaded(int id, const card& c);
    // The three faces of crd (variants 2, 1, 0) into the preview, which ends
    // on variant 0; with encode, their PNG bytes by variant.
    std::array<QByteArray, 3> renderFaces(const card& crd, int id, bool encode);

    QImage preview_;
    std::optional<int> loaded_; // the id of the card loaded last
    QString ownName_, shownName_; // its file's name and the name shown for it
    bool typed_ = false;
    // The language whose labels temparr holds, empty until it holds any:
    // faces are written only with their own language's labels.
    QString labelsOf_;
    // temparr := the labels of lang; a table that does not load leaves it.
    void fillLabels(const QString& lang);
    void requireLabels(const char* action) const;
};

} // namespace mf
