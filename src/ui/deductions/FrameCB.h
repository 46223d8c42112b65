#pragma once

#include "ui/MyFrame.h"

class TMaskedEdit;

// Losses of earlier years on securities and on derivatives.
class TfrCB : public TUncheckedFrame {
    Q_OBJECT
public:
    TfrCB(TPageHost& host, QWidget* parent);

    void StoreToModel() override;

    TMaskedEdit* meCB;
    TMaskedEdit* meFinInstr;
};
