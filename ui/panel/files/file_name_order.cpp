/*
 * Sorts file names without regard to case and lets case decide only between names that are
 * otherwise equal.
 */
#include "ui/panel/files/file_name_order.h"

#include <algorithm>

bool fileNameBefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void sortFileNames(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), fileNameBefore);
}
