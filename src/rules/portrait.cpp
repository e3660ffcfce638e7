/*
 * Counts the head, hair and armour body pictures for a given sex, each by asking countBodyPictures
 * with that part's name.
 */
#include "rules/portrait.h"

#include "world/materials.h"

namespace mf {

int getmaxfaces(int sex) { return countBodyPictures(sex, QStringLiteral("head")); }
int getmaxhair(int sex) { return countBodyPictures(sex, QStringLiteral("hair")); }
int getmaxcloth(int sex) { return countBodyPictures(sex, QStringLiteral("armor")); }
void readbpartdata(int, int, int) {}
void ConstructCharacter() {}

} // namespace mf
