/*
 * Declares the address page. Its widgets are public members, and the region's directory code is
 * kept in regionCode_ next to the name shown in pnlRegion.
 */
#pragma once

#include "ui/SectionPage.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TMaskedEdit;

// The declarant's address in the country and abroad, and the contact telephone.
class TfrPersonAddress : public TSectionPage {
    Q_OBJECT
public:
    TfrPersonAddress(TPageHost& host, QWidget* parent);

    void StoreToModel() override;
    void FocusField(int position) override;

    // Returns the code last loaded from the model or picked, not the panel text; it is 0 until one
    // of these sets it.
    int regionCode() const { return regionCode_; }

    QRadioButton* rbReg;
    QRadioButton* rbPreb;
    TMaskedEdit* mePostIndex;
    QLabel* pnlRegion;
    QPushButton* bnRegion;
    TMaskedEdit* meDistrict;
    TMaskedEdit* meCity;
    TMaskedEdit* meArea;
    TMaskedEdit* meStreet;
    TMaskedEdit* meHouse;
    TMaskedEdit* meBuilding;
    TMaskedEdit* meFlat;
    TMaskedEdit* meOKATO;
    QGroupBox* gbPhone;
    TMaskedEdit* meHomePhone;
    TMaskedEdit* meAdr;

private:
    void buildLayout();
    void loadFromModel();
    void pickRegion();

    // Only loadFromModel and pickRegion set this; StoreToModel narrows it to qint16.
    int regionCode_ = 0;
};
