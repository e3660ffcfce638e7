#pragma once
// The map editor; it edits the level being played, in place, while the game
// runs behind it. Every control writes its field of the selected cell or of
// the level at once; the level file changes only through "save".
#include <QGroupBox>
#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;

namespace mf {

class LevelWatch;

// A group whose frame folds to its caption on a double-click and opens again
// to its full height on the next.
class FoldGroup : public QGroupBox {
    Q_OBJECT
public:
    FoldGroup(const QString& title, int fullHeight, QWidget* parent);
    void toggleFold();
    bool folded() const { return height() == kFoldedHeight; }
    static constexpr int kFoldedHeight = 20;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int fullHeight_;
};

// The picture of the level: shows the view image, reports the pointer.
class MapPicture : public QWidget {
    Q_OBJECT
public:
    explicit MapPicture(QWidget* parent);
    QImage work, view; // reused by every refresh

signals:
    void pointerMoved(QPoint at);
    void released(Qt::MouseButton button, QPoint at);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // The picture, the selection typed in x, y, the check boxes and the
    // scroll ranges; does nothing while the window is hidden.
    void Timer1Timer();
    void FormShow();
    void Image1MouseMove(QPoint at);
    void Image1MouseUp(Qt::MouseButton button, QPoint at);

    // Buttons and menu items.
    void Button1Click(); // save
    void Button2Click(); // load
    void Button3Click(); // build
    void Button8Click(); // clear
    void Button6Click(); // refresh rate
    void Button4Click(); // start/exit set
    void Button5Click(); // start/exit read
    void Button7Click(); // free sprite set
    void Button14Click(); // cell ids
    void Button18Click(); // jump
    void Button9Click(); // auto floor/ceil
    void Button21Click(); // no f/c
    void Button33Click(); // clr empt.
    void Button30Click(); // light s
    void Button31Click(); // light read
    void Button26Click(); // wall mesh ok
    void Button34Click(); // floor mesh override
    void Button35Click(); // read the overrides
    void SpeedButton1Click(); // cell script load
    void SpeedButton2Click(); // cell script save
    void Button15Click(); // event list: append
    void Button16Click(); // event list: load
    void Button17Click(); // event list: save
    void CopyClick();
    void PasteClick();
    void BufferedCellDataClick();
    void RandomClick();
    void ScriptingReferenceClick();

    // Top bar.
    QMenuBar* MainMenu1 = nullptr;
    QPushButton *Button3 = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button8 = nullptr, *Button6 = nullptr;
    QLineEdit* Edit15 = nullptr;
    QPushButton *Button22 = nullptr, *Button24 = nullptr, *Button23 = nullptr, *Button12 = nullptr,
                *Button13 = nullptr, *Button32 = nullptr, *Button36 = nullptr;
    QCheckBox* CheckBox10 = nullptr;

    // Map properties.
    FoldGroup* GroupBox5 = nullptr;
    QLineEdit *Edit23 = nullptr, *Edit26 = nullptr, *Edit27 = nullptr, *Edit25 = nullptr;
    QPushButton *Button28 = nullptr, *Button19 = nullptr, *Button20 = nullptr;
    QLineEdit *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr,
              *Edit14 = nullptr;
    QPushButton *Button4 = nullptr, *Button5 = nullptr, *Button11 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QLineEdit *Edit35 = nullptr, *Edit36 = nullptr, *Edit37 = nullptr, *Edit38 = nullptr, *Edit39 = nullptr,
              *Edit40 = nullptr;
    QPushButton *Button31 = nullptr, *Button29 = nullptr, *Button30 = nullptr;

    // Cell properties.
    QGroupBox* GroupBox1 = nullptr;
    FoldGroup *GroupBox10 = nullptr, *GroupBox7 = nullptr, *GroupBox9 = nullptr, *GroupBox8 = nullptr;
    QLineEdit *Edit7 = nullptr, *Edit1 = nullptr, *Edit2 = nullptr, *Edit5 = nullptr;
    QPushButton *Button14 = nullptr, *Button18 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox5 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr, *Edit6 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton *Button17 = nullptr, *Button16 = nullptr, *Button15 = nullptr;
    QCheckBox *CheckBox6 = nullptr, *CheckBox7 = nullptr;
    QPushButton *Button9 = nullptr, *Button21 = nullptr, *Button33 = nullptr;
    QComboBox *Edit8 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr, *ComboBox7 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox *CheckBox8 = nullptr, *CheckBox9 = nullptr;
    QLineEdit *Edit16 = nullptr, *Edit17 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr, *Edit20 = nullptr,
              *Edit21 = nullptr, *Edit22 = nullptr;
    QPushButton *Button10 = nullptr, *Button7 = nullptr;
    QComboBox* ComboBox2 = nullptr;

    // Centre and bottom.
    MapPicture* Image1 = nullptr;
    QScrollBar *ScrollBar1 = nullptr, *ScrollBar2 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QLabel* Label25 = nullptr;
    QPlainTextEdit* ScrMemo = nullptr;
    QLineEdit* Edit24 = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QLineEdit *Edit28 = nullptr, *Edit29 = nullptr, *Edit30 = nullptr, *Edit31 = nullptr, *Edit32 = nullptr,
              *Edit33 = nullptr;
    QPushButton *Button25 = nullptr, *Button27 = nullptr, *Button26 = nullptr, *Button34 = nullptr,
                *Button35 = nullptr;

    QTimer* Timer1 = nullptr;
    // Menu items, for the shortcuts and for tests.
    QAction *MenuNew = nullptr, *MenuSave = nullptr, *MenuOpen = nullptr, *MenuCopy = nullptr,
            *MenuPaste = nullptr, *MenuBuffered = nullptr, *MenuBuild = nullptr, *MenuRandom = nullptr,
            *MenuVarEditor = nullptr, *MenuTextEditor = nullptr, *MenuItemEditor = nullptr,
            *MenuCardEditor = nullptr, *MenuCharEditor = nullptr, *MenuPerkEditor = nullptr,
            *MenuMonsterList = nullptr, *MenuDebug = nullptr, *MenuScriptingRef = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildTopBar();
    void buildMapProperties();
    void buildCellProperties();
    void buildCentreAndBottom();
    void buildMenu();
    void connectHandlers();
    // The size typed in Edit26 (width) or Edit27 (height), once its edit
    // ends: 0..100 goes into the level, anything else is refused with a
    // message and the field shows the level's size again. False if refused.
    bool takeSize(QLineEdit* e);
    bool takeSizes();
    // The size fields show the level's size unless the author is typing one.
    void showSizes();
    // The sky box typed in Edit25, once its edit ends: a whole number is
    // written to the level folder's skybox.txt; anything else, a level
    // without an id or a file that cannot be written is refused with a
    // message and the field shows the level's sky box again.
    bool takeSkybox();
    // The sky box field shows the level's (its folder's skybox.txt), unless
    // the author is typing one and always is false.
    void showSkybox(bool always);
    bool timerOn_ = true; // a refresh rate of 0 stops the refresh

    // Puts text into the memo as loaded from a file (from) or made by a
    // button (from empty): not typing.
    void fillMemo(const QString& text, const QString& from);
    // Writes the memo as the file at path. A memo that holds nothing loaded,
    // made or typed writes nothing; over a file the memo was not loaded from
    // the author is asked first (what names the file in the question; action
    // names the button in a refusal).
    void saveMemoAs(const QString& path, const QString& what, const QString& action);
    // What a fresh window holds is no content: the actions that would write
    // it over a file (or over the level's id) refuse until the fields were
    // loaded or typed.
    QString memoFrom_; // the file the memo was loaded from, if any
    bool memoHeld_ = false;
    bool lightHeld_ = false; // the light fields: read, defaults, or typed
    bool mapIdHeld_ = false; // the map id field: read, loaded, or typed
    bool meshNameHeld_ = false; // the mesh name field: a cell's, or typed
    bool copied_ = false; // the copy buffer holds a cell copied
    bool spriteHeld_ = false; // the cell sprite field: a cell's, or typed

    // The selection follows the x, y fields whenever they read as numbers
    // (while the window is shown).
    void selectTypedCell();
    // The check boxes show the selected cell's flags; without a cell of the
    // level the cell's controls are greyed.
    void showCellFlags();
    // The six light fields show the default level light ("d").
    void showDefaultLight();
    // Another level was put in play: the fields kept in step with the level
    // show the new one's; those filled by a read, a click on a cell or typing
    // go back to a fresh window's, so nothing of the old level is written
    // into the new one. The copy buffer, the selection and the free sprite
    // number stay, as across a load.
    void followLevel();
    LevelWatch* watch_ = nullptr;
};

// Shows another program window by its number (3 card editor, 4 character
// editor, 6 variable editor, 7 item editor, 8 text editor, 11 perk editor,
// 13 monster-list editor, 14 debug form). A seam: the program (src/app) makes
// and owns the windows, so it binds this.
std::function<void(int form)>& showFormHook();

} // namespace mf
