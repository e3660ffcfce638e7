#pragma once
// The queue of messages and questions, and the message form on screen.
#include <QString>

namespace mf {

// Form types, positions and cases.
enum : int { rft_ok = 0, rft_ok_cancel = 1 };
enum : int { rfp_centre = 0, rfp_top = 1 };
enum : int {
    rfc_name = 0,
    rfc_notice = 1,
    rfc_descend = 3,
    rfc_new_card = 5,
    rfc_scroll = 10,
    rfc_picture = 11,
    rfc_altar_angel = 20,
    rfc_altar_demon = 21,
    rfc_altar_undead = 22,
    rfc_choice = 25,
    rfc_item = 99,
};

// The longest name the name entry takes: the character sheet's first line,
// the battle message, the message forms and the battle log hold a name this
// long in wide letters, at 1024 x 768, in either language.
constexpr int kMaxNameLength = 13;

// Queues a form in the first free slot from 1; shows nothing itself. A form
// queued into a full queue is dropped.
void ShowRequestForm(const QString& rttl, const QString& rtext, int rtype, int rcase, int rpos,
                     const QString& rimg);
// Tick section 5: takes slot 1 onto the screen and moves the queue up.
void DisplayRequestForm();
// The body with "@PlName" replaced by the player's name.
QString preparerftext(const QString& txt);
// The panel width the text needs: its line with most characters in the small
// font, plus 80.
int GetRfWidth(const QString& text);
// Tick section 4: lays out the form on screen, or hides the panel.
void LayoutRequestForm();

} // namespace mf
