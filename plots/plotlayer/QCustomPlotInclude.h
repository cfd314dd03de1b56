#pragma once
// qcustomplot.h uses Qt's keywords (signals, slots, foreach), which this build switches
// off; include it through this header only.

#ifdef QT_NO_KEYWORDS
#ifndef signals
#define signals Q_SIGNALS
#define PLOTLAYER_UNDEF_SIGNALS
#endif
#ifndef slots
#define slots Q_SLOTS
#define PLOTLAYER_UNDEF_SLOTS
#endif
#ifndef foreach
#define foreach Q_FOREACH
#define PLOTLAYER_UNDEF_FOREACH
#endif
#endif

#include <qcustomplot.h>

#ifdef PLOTLAYER_UNDEF_SIGNALS
#undef signals
#undef PLOTLAYER_UNDEF_SIGNALS
#endif
#ifdef PLOTLAYER_UNDEF_SLOTS
#undef slots
#undef PLOTLAYER_UNDEF_SLOTS
#endif
#ifdef PLOTLAYER_UNDEF_FOREACH
#undef foreach
#undef PLOTLAYER_UNDEF_FOREACH
#endif
