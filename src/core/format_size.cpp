// Size texts in the user's locale: its digit grouping and decimal sign.

#include <QLocale>
#include <QString>

#include "core/path_helpers.h"

namespace dorvalin {
namespace {

// The patterns "#,##0.00" and friends always group digits, also in the C locale, which omits
// the group separator by default.
QLocale GroupingLocale() {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale;
}

}  // namespace

std::string FormatSize(double bytes) {
  const QLocale locale = GroupingLocale();
  QString text;
  if (bytes > 1073741824.0) {
    text = locale.toString(bytes / 1073741824.0, 'f', 2) + QLatin1String("GB");
  } else if (bytes > 1048576.0) {
    text = locale.toString(bytes / 1048576.0, 'f', 1) + QLatin1String("MB");
  } else if (bytes > 1024.0) {
    text = locale.toString(bytes / 1024.0, 'f', 1) + QLatin1String("KB");
  } else {
    text = locale.toString(bytes, 'f', 0) + QLatin1String(" bytes");
  }
  return text.toStdString();
}

std::string FormatGrouped(uint64_t value) {
  return GroupingLocale().toString(static_cast<qulonglong>(value)).toStdString();
}

}  // namespace dorvalin
