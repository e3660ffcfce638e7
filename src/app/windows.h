#pragma once
// The program's windows, one instance each for the whole run: the splash, the
// full-screen switch and the game window at once, then the editors (Form11
// to Form14, Form2 to Form9) once the game window has shown its first frame.
#include <QString>
#include <memory>

namespace mf {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm14;
class TForm15;

struct Windows {
    TForm10* Form10 = nullptr;
    TForm11* Form11 = nullptr;
    TForm12* Form12 = nullptr;
    TForm13* Form13 = nullptr;
    TForm14* Form14 = nullptr;
    TForm15* Form15 = nullptr;
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
    TForm7* Form7 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
};

Windows& windows();
// The windows with the editors made, now if they were not yet: a key or button
// that needs one before the game window's first frame goes through here.
Windows& editorWindows();

// Creates the windows in order, shows the splash, runs the game window's
// loading sequence over the game folder (empty: the executable's) and shows
// it, then creates the remaining windows.
void createWindows(const QString& gameFolder = {});
// Destroys them all, the game window's destroy handler included.
void destroyWindows();

} // namespace mf
