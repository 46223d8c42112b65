#pragma once

#include "model/FieldRules.h"

#include <QString>

// Where the user fixes a value that breaks its rule: the page the check opens,
// the group caption of its message, and the field the page focuses (the item's
// number on the list pages).
struct FieldPlace {
    quint16 page = 0;
    QString caption;
    int position = 1;
};

FieldPlace placeOf(const FieldFault& fault);

// The caption of a page section, as the check dialogs show it after "Проверка: ".
QString SectionCaption(FieldArea area);
