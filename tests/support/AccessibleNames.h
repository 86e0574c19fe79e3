#pragma once
// What assistive technology hears of a window's controls: every button, field, slider, list,
// progress bar and chart needs a name, and no two may share one (a field named after its group's
// title, or a bare "Select", says nothing about which one it is).

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QMap>
#include <QSlider>
#include <QStringList>
#include <QWidget>

namespace support {

// The controls without a name and the names that more than one control answers with.
inline QStringList AccessibleNameFaults(QWidget* window)
{
    QMap<QString, QStringList> byName;
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QSlider*>(w) || w->inherits("QAbstractItemView") ||
                             w->inherits("QProgressBar") || w->inherits("CDgmCtrl");
        if (!control || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty())
            faults << w->objectName() + " has no name";
        else
            byName[name] << w->objectName();
    }
    for (auto it = byName.begin(); it != byName.end(); ++it)
        if (it.value().size() > 1)
            faults << "\"" + it.key() + "\": " + it.value().join(' ');
    return faults;
}

}  // namespace support
