#pragma once

#include "BusinessIncome.h"
#include "CurrencyIncome.h"
#include "StreamRecord.h"
#include "storage/Money.h"
#include "storage/StgClasses.h"

#include <QJsonObject>
#include <QString>
#include <array>
#include <vector>

// Income by payment source and the other income elements of the declaration
// (foreign income in CurrencyIncome.h, business income in BusinessIncome.h).
// Each element writes and reads its own streams, named with its index in its list.

// A payer (tax agent) in the country; the rate classes below share these fields.
class mTSourseIncomeInfo {
public:
    virtual ~mTSourseIncomeInfo() = default;

    QString sourceInn, sourceKpp, sourceOkato, sourceName;
    Money totalIncome, taxWithheld;

    // number: the payer's index in its list; nonResident picks the non-resident
    // stream names (only the 13 percent payer has them).
    virtual void SaveToStorage(mTDocumentStorage& s, int number, bool nonResident) const = 0;
    virtual void LoadFromStorage(mTDocumentStorage& s, int number, bool nonResident) = 0;
    // Exactly the bytes SaveToStorage writes.
    qint64 StorageSize(int number, bool nonResident) const;

    virtual QJsonObject ToJson() const = 0;
    // path names this object in error messages ("thirteenSources[0]").
    virtual void FromJson(const QJsonObject& o, const QString& path) = 0;

protected:
    mTSourseIncomeInfo() = default;
    mTSourseIncomeInfo(const mTSourseIncomeInfo&) = default;
    mTSourseIncomeInfo& operator=(const mTSourseIncomeInfo&) = default;
    mTSourseIncomeInfo(mTSourseIncomeInfo&&) = default;
    mTSourseIncomeInfo& operator=(mTSourseIncomeInfo&&) = default;

    // The payer's four texts, in the order every rate stores them (RecordFields.h).
    template <typename W, typename Self> static void SourceFields(W& w, Self& p);
};

// A payer of income at 13 percent, resident or non-resident. totalIncome is not
// stored: it is the sum of the rows and only the row operations change it.
class mTThirteenPercent : public mTSourseIncomeInfo {
public:
    struct IncomeRow {
        qint32 incomeCode = 0;
        QString incomeName;
        Money amount;
        qint32 deductionCode = 0; // 0 = none
        Money deductionAmount;
        qint32 deductionRate = 0; // normative percent of the deduction code, 0 when blank
        qint16 month = 0;         // 1..12

        bool operator==(const IncomeRow&) const = default;
        template <typename W, typename Self> static void Fields(W& w, Self& row);
    };
    struct MonthValue {
        bool present = false;
        Money amount; // 0 when absent

        bool operator==(const MonthValue&) const = default;
    };

    std::array<MonthValue, 12> monthlyStdDeduction{};
    Money taxComputed;
    Money taxableIncome;
    Money reservedAmount;
    quint8 stdDeductionsHere = 0;

    int AddRow(const IncomeRow& row);
    void ReplaceRow(int index, const IncomeRow& row);
    void DeleteRow(int index);
    int RowCount() const { return int(rows_.size()); }
    const IncomeRow& GetRow(int index) const { return rows_.at(std::size_t(index)); }
    const std::vector<IncomeRow>& rows() const { return rows_; }

    // month 0..11; the absent marker (-1) makes the month absent.
    void SetMonthValue(int month, Money value);

    void SaveToStorage(mTDocumentStorage& s, int number, bool nonResident) const override;
    void LoadFromStorage(mTDocumentStorage& s, int number, bool nonResident) override;
    QJsonObject ToJson() const override;
    void FromJson(const QJsonObject& o, const QString& path) override;

    static QString PayerStreamName(int number, bool nonResident);
    static QString RowStreamName(int number, int row, bool nonResident);
    // The payer's own fields; the months and the rows have forms of their own.
    template <typename W, typename Self> static void Fields(W& w, Self& p);

private:
    std::vector<IncomeRow> rows_;
};

// A payer written whole into one stream of its own (35 and 30 percent). Self
// gives what an mTListRecord's does: Fields and kPlace.
template <typename Self> class mTWholePayer : public mTSourseIncomeInfo {
public:
    void SaveToStorage(mTDocumentStorage& s, int number, bool nonResident) const override;
    void LoadFromStorage(mTDocumentStorage& s, int number, bool nonResident) override;
    QJsonObject ToJson() const override;
    void FromJson(const QJsonObject& o, const QString& path) override;

protected:
    // The income code, the payer and the total, then the payer's own fields
    // (ownFields), then the tax withheld: the order both whole payers store.
    template <typename W, typename P, typename F> static void PayerFields(W& w, P& p, F ownFields);
};

// A payer of income at 35 percent: one income code, one deduction.
class mTThirtyFivePercent : public mTWholePayer<mTThirtyFivePercent> {
public:
    qint32 incomeCode = 0;
    qint32 deductionCode = 0;
    Money deductionAmount;

    static constexpr StreamPlace kPlace{"@ThirtyFivePercent", 373};
    template <typename W, typename Self> static void Fields(W& w, Self& p, int number);
};
extern template class mTWholePayer<mTThirtyFivePercent>;

// A payer of dividends; totalIncome is the amount of dividends.
class mTThirtyPercent : public mTWholePayer<mTThirtyPercent> {
public:
    qint32 incomeCode = 1010;
    Money taxComputed;
    Money taxableAmount;

    static constexpr StreamPlace kPlace{"@ThirtyPercent", 375};
    template <typename W, typename Self> static void Fields(W& w, Self& p, int number);
};
extern template class mTWholePayer<mTThirtyPercent>;

// A tax payment made on a tax notification.
class mTNalog : public mTListRecord<mTNalog> {
public:
    QString paymentLabel;
    QString budgetCode;
    Money paymentAmount;

    static constexpr StreamPlace kPlace{"@NalogSub", 375};
    template <typename W, typename Self> static void Fields(W& w, Self& n, int number);
    // The 30 percent payer's codes.
};
extern template class mTListRecord<mTNalog>;
