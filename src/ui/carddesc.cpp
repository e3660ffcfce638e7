#include "ui/carddesc.h"

namespace mf {

QString ShowCardInfo(int) { return QString(); }

} // namespace mf
