/*
 * Keeps one process-wide table from report file name to renderer, guarded by a mutex. Entries are
 * keyed by the trimmed, case-folded name, and the trimmed spelling as registered is kept for
 * listing.
 */
#include "standins/reportviewer/ViewerRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
struct Entry
{
    QString name;
    ViewerRenderer renderer;
};

struct Registry
{
    QMutex mutex;
    QHash<QString, Entry> entries; // by case-folded name
};

Registry &registry()
{
    // A function-local static is built on first use, so registrations made during static
    // initialisation still find it.
    static Registry r;
    return r;
}

QString key(const QString &fileName)
{
    return fileName.trimmed().toCaseFolded();
}
} // namespace

void registerViewerReport(const QString &fileName, const ViewerRenderer &renderer)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // An empty function removes the entry, so a lookup then reports the name as unknown.
    if (!renderer)
        r.entries.remove(key(fileName));
    else
        r.entries.insert(key(fileName), Entry{fileName.trimmed(), renderer});
}

ViewerRenderer viewerRenderer(const QString &fileName)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.entries.constFind(key(fileName));
    return it == r.entries.constEnd() ? ViewerRenderer() : it->renderer;
}

QStringList viewerReportNames()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names;
    names.reserve(r.entries.size());
    for (const Entry &e : std::as_const(r.entries))
        names.append(e.name);
    // Hash order is arbitrary, hence the sort.
    names.sort(Qt::CaseInsensitive);
    return names;
}
