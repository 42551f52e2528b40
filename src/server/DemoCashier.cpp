/*
 * Settles demo teams by calling the posting procedures one after another, so that each settled
 * team reads as one paid bill. A DemoCashier puts its own employee, IP and HAI030 screen on the
 * database's call context for its lifetime and puts the previous context back when it is
 * destroyed. Every procedure goes through call(), which adds the audit fields and throws on
 * failure. settle() first writes any prepaid green-fee bills. It then marks and stamps each line,
 * writes all lines on one shared bill number, and posts the tenders with their ledger rows on the
 * first player's visit. Last it writes receipt items and, when asked, releases the marks.
 */
#include "server/DemoDataParts.h"

#include "core/Procedures.h"
#include "server/Numbers.h"

// The demo's cashier: settlements written through the posting procedures in the order the
// settlement screen and its payment dialog call them, so that a settled demo team is a bill the
// day check finds sound: the marks, the charges taken (PR_HAI030_01), one line per player on one
// bill number (PR_HAI030_02), the tender lines with their mirrors (PR_HAI030_03), the ledger
// rows beside them (a card's gateway approval before its line, cards approved elsewhere
// PR_HZI010_04, certificates PR_HZI010_05), the receipt items of each paid line (PR_HAI030_05)
// and the marks released. A green fee paid at the prepaid desk first goes on a prepaid bill
// (PR_HAI020_02, PR_HAI020_03).

namespace server::demo {

namespace {

using Params = QHash<QString, QString>;

// Fixed upjang and POS codes that form part of the key of every gateway approval and ledger row
// this cashier writes.
const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");

} // namespace

// Only the green fee can be prepaid, and only in full: the whole green sale amount when
// prepaysGreen is set, otherwise zero.
qint64 CashierLine::prepaid() const
{
    return prepaysGreen ? green.saleAmt : 0;
}

// Includes any prepaid green fee, so settle subtracts prepaid() to get what the bill still has to
// collect.
qint64 CashierLine::total() const
{
    return green.saleAmt + cart + rent + lounge + shade;
}

// m_saved is read in the initializer list, before the body replaces the context, so the destructor
// can put back whatever context was active before this cashier existed.
DemoCashier::DemoCashier(db::Database &db, const QString &date, const QString &empNo,
                         const QString &ip)
    : m_db(db), m_date(date), m_empNo(empNo), m_ip(ip), m_saved(db.callContext())
{
    m_db.setCallContext({empNo, ip, QStringLiteral("HAI030")});
}

// Restores the context captured at construction; cashiers that live at the same time must be
// destroyed in reverse order of creation.
DemoCashier::~DemoCashier()
{
    m_db.setCallContext(m_saved);
}

// Every procedure gets the caller's parameters plus the cashier's AU_EMP_NO and AU_IP. A failure
// throws DbError naming the procedure, and nothing here undoes the calls that already ran, so
// settle can stop halfway through.
void DemoCashier::call(const QString &name, const QHash<QString, QString> &params)
{
    db::StoredProc proc(m_db);
    proc.setName(name);
    for (auto it = params.begin(); it != params.end(); ++it)
        proc.setParam(it.key(), it.value());
    proc.setParam(QStringLiteral("AU_EMP_NO"), m_empNo);
    proc.setParam(QStringLiteral("AU_IP"), m_ip);
    proc.exec();
    if (proc.failed())
        throw db::DbError(QStringLiteral("%1: %2").arg(name, proc.errorText()));
}

// Key of one visit (sale date, locker, locker sequence); every parameter set in this class starts
// from it.
QHash<QString, QString> DemoCashier::visit(const CashierLine &l) const
{
    return {{QStringLiteral("ASALE_DATE"), m_date},
            {QStringLiteral("ALOCKER_NO"), l.locker},
            {QStringLiteral("ALOCKER_SEQ"), num(l.seq)}};
}

// AEDITSTATUS "1" sets the visit's mark and "2" releases it.
void DemoCashier::mark(const CashierLine &l, bool on)
{
    Params p = visit(l);
    p.insert(QStringLiteral("AEDITSTATUS"), on ? QStringLiteral("1") : QStringLiteral("2"));
    call(QStringLiteral("PR_HAI030_06"), p);
}

// Draws a bill number from the "P" series and writes a prepaid line where only the green fee is
// prepaid, then writes one tender line with code 110 for that amount. For example, green 180000
// with cart 20000 gives a sale total of 200000 and a prepaid total of 180000.
qint64 DemoCashier::prepayGreen(const CashierLine &l, const QString &unit)
{
    const qint64 no = nextBillNo(m_db, m_date, QStringLiteral("P"));
    Params line = visit(l);
    line.insert({{QStringLiteral("AMEMBER_NO"), l.memberNo},
                 {QStringLiteral("ACOME_NAME"), l.name},
                 {QStringLiteral("APAY_UNIT"), unit},
                 {QStringLiteral("ASALE_TOT_AMT"), num(l.total())},
                 {QStringLiteral("APREPAY_TOT_AMT"), num(l.green.saleAmt)},
                 {QStringLiteral("APREPAY_ENTR"), QStringLiteral("Y")},
                 {QStringLiteral("APREPAY_ENTR_AMT"), num(l.green.saleAmt)},
                 {QStringLiteral("APREPAY_CART"), QStringLiteral("N")},
                 {QStringLiteral("APREPAY_CART_AMT"), QStringLiteral("0")},
                 {QStringLiteral("APREPAY_RENT"), QStringLiteral("N")},
                 {QStringLiteral("APREPAY_RENT_AMT"), QStringLiteral("0")},
                 {QStringLiteral("APAY_YN"), QStringLiteral("Y")},
                 {QStringLiteral("APAY_NO"), num(no)},
                 {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    call(QStringLiteral("PR_HAI020_02"), line);
    Params tender = visit(l);
    tender.insert({{QStringLiteral("APAY_CODE"), QStringLiteral("110")},
                   {QStringLiteral("APAY_AMT"), num(l.green.saleAmt)},
                   {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    call(QStringLiteral("PR_HAI020_03"), tender);
    return no;
}

// Draws the next PAY_SEQ within this bill key and records an approval timed at noon of the sale
// date. A card with no approval number gets "3" followed by pad(seq, 7).
void DemoCashier::gatewayApproval(const QString &billKey, qint64 amount, const CashierCard &c)
{
    const qint64 seq = drawNextIn(m_db, QStringLiteral("IA030MS"), QStringLiteral("PAY_SEQ"),
                                  {{QStringLiteral("SALE_DATE"), m_date},
                                   {QStringLiteral("UPJANG_CODE"), kUpjang},
                                   {QStringLiteral("POS_NO"), kPos},
                                   {QStringLiteral("BILL_NO"), billKey}});
    m_db.exec(QStringLiteral("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                             "PAY_SEQ, SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, VALID_THRU, "
                             "HALBU_MONTH, AGREE_NO, ORG_AGREE_NO, CARD_COMPANY_CODE, "
                             "CARD_COMPANY_NAME, ISSUE_COMPANY_CODE, ISSUE_COMPANY_NAME, "
                             "CARD_JOIN_NO, AGREE_DATE, AGREE_TIME, NORMAL_AGREE_YN, U_EMP_NO, "
                             "U_IP, U_DATE) VALUES (:D, :U, :P, :B, :Q, 'Y', 'Y', :A, :CARD, "
                             ":VALID, :HALBU, :AGREE, '', :CC, :CN, :IC, :IN, :JOIN, :D, "
                             "'120000', 'Y', :E, :IP, :STAMP)"),
              {{QStringLiteral("D"), m_date},
               {QStringLiteral("U"), kUpjang},
               {QStringLiteral("P"), kPos},
               {QStringLiteral("B"), billKey},
               {QStringLiteral("Q"), num(seq)},
               {QStringLiteral("A"), num(amount)},
               {QStringLiteral("CARD"), c.cardNo},
               {QStringLiteral("VALID"), c.validThru},
               {QStringLiteral("HALBU"), c.halbuMonth},
               {QStringLiteral("AGREE"), c.agreeNo.isEmpty()
                                             ? QStringLiteral("3%1").arg(pad(seq, 7))
                                             : c.agreeNo},
               {QStringLiteral("CC"), c.companyCode},
               {QStringLiteral("CN"), c.companyName},
               {QStringLiteral("IC"), c.issueCode},
               {QStringLiteral("IN"), c.issueName},
               {QStringLiteral("JOIN"), c.joinNo},
               {QStringLiteral("E"), m_empNo},
               {QStringLiteral("IP"), m_ip},
               {QStringLiteral("STAMP"), m_date + QStringLiteral("120000")}});
}

qint64 DemoCashier::settle(const CashierTeam &team, bool releaseMarks)
{
    // Prepaid bills come first, so the prepaid line exists before the line is stamped and before
    // its settled line records the prepaid part.
    for (const CashierLine &l : team.lines) {
        if (l.prepaysGreen)
            prepayGreen(l, team.unit);
    }
    // Each line is marked before its charges are stamped, and all lines are stamped before any
    // bill line is written.
    for (const CashierLine &l : team.lines) {
        mark(l, true);
        Params stamp = visit(l);
        stamp.insert(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
        call(QStringLiteral("PR_HAI030_01"), stamp);
    }
    // One "D" bill number is shared by every line of the team, and settle returns it.
    const qint64 no = nextBillNo(m_db, m_date, QStringLiteral("D"));
    qint64 billTotal = 0;
    for (const CashierLine &l : team.lines) {
        // Example: green 180000 prepaid, cart 20000, no rent, lounge or shade. total() is 200000,
        // prepaid is 180000, and pays is 20000, which is added to billTotal; the entry amount paid
        // here is 0.
        const qint64 prepaid = l.prepaid();
        const qint64 pays = l.total() - prepaid;
        const qint64 hubl = l.lounge + l.shade;
        billTotal += pays;
        // The settled green fee's taxes: all of them, or none once it is prepaid.
        const TaxBreakdown g = prepaid > 0 ? TaxBreakdown{} : l.green;
        // Lounge and shade are summed into APAY_HUBL_AMT and are also given separately, with all
        // shade on the 1T field. Sale quantity drops to 0 when the green fee was prepaid.
        Params line = visit(l);
        line.insert({{QStringLiteral("AMEMBER_NO"), l.memberNo},
                     {QStringLiteral("ACOME_NAME"), l.name},
                     {QStringLiteral("APAY_UNIT"), team.unit},
                     {QStringLiteral("ASALE_TOT_AMT"), num(l.total())},
                     {QStringLiteral("APREPAY_ENTR_AMT"), num(prepaid)},
                     {QStringLiteral("APREPAY_CART_AMT"), QStringLiteral("0")},
                     {QStringLiteral("APREPAY_RENT_AMT"), QStringLiteral("0")},
                     {QStringLiteral("APREPAY_TOT_AMT"), num(prepaid)},
                     {QStringLiteral("APAY_ENTR_AMT"), num(l.green.saleAmt - prepaid)},
                     {QStringLiteral("APAY_CART_AMT"), num(l.cart)},
                     {QStringLiteral("APAY_RENT_AMT"), num(l.rent)},
                     {QStringLiteral("APAY_HUBL_AMT"), num(hubl)},
                     {QStringLiteral("APAY_TOT_AMT"), num(pays)},
                     {QStringLiteral("APAY_YN"), QStringLiteral("Y")},
                     {QStringLiteral("APAY_NO"), num(no)},
                     {QStringLiteral("ALOUNGE_AMT"), num(l.lounge)},
                     {QStringLiteral("ASHADE_HOUSE1T_AMT"), num(l.shade)},
                     {QStringLiteral("ASHADE_HOUSE5T_AMT"), QStringLiteral("0")},
                     {QStringLiteral("ASHADE_HOUSE15T_AMT"), QStringLiteral("0")},
                     {QStringLiteral("AETC_AMT"), QStringLiteral("0")},
                     {QStringLiteral("ASALE_QTY"), prepaid > 0 ? QStringLiteral("0")
                                                               : QStringLiteral("1")},
                     {QStringLiteral("ANET_AMT"), num(g.netAmt)},
                     {QStringLiteral("AVAT_AMT"), num(g.vatAmt)},
                     {QStringLiteral("AEXCISE_AMT"), num(g.exciseAmt)},
                     {QStringLiteral("AEDU_AMT"), num(g.eduAmt)},
                     {QStringLiteral("AVILLAGE_AMT"), num(g.villageAmt)},
                     {QStringLiteral("ASPORTS_AMT"), num(g.sportsAmt)},
                     {QStringLiteral("AETCSALE_FEE"), QStringLiteral("0")},
                     {QStringLiteral("AVIRTUALENTR_FEE"), QStringLiteral("0")},
                     {QStringLiteral("ALOCKER_NO_PLUS"), l.locker},
                     {QStringLiteral("AGOLFSHOP_AMT"), QStringLiteral("0")},
                     {QStringLiteral("AGUBUN"), team.course},
                     {QStringLiteral("ACOME_TIME"), team.time},
                     {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
        call(QStringLiteral("PR_HAI030_02"), line);
    }

    // The team needs at least one line, since the payer is its first line. The bill key is locker,
    // then sequence, then "D"; locker "301" with sequence 1 gives "3011D", and locker "40" with
    // sequence 11 gives the same "4011D" as locker "401" with sequence 1.
    const CashierLine &payer = team.lines.first();
    const QString billKey = payer.locker + num(payer.seq) + QStringLiteral("D");
    // A tender whose amount is 0 or less takes whatever is still owed. With billTotal 530000, a
    // 300000 tender followed by a 0 tender gives the second one 230000. Once nothing is left,
    // later open tenders come out at zero or below and are skipped.
    qint64 left = billTotal;
    for (const CashierTender &t : team.tenders) {
        const qint64 amount = t.amount > 0 ? t.amount : left;
        left -= amount;
        if (amount <= 0)
            continue;
        // Code 120 is a card. A card whose remarks match this text counts as approved elsewhere:
        // it gets no gateway approval but gets a PR_HZI010_04 row after its tender line. Every
        // other card has its gateway approval written before its tender line.
        const bool card = t.code == QLatin1String("120");
        const bool elsewhere = card && t.remarks == QStringLiteral("이지체크");
        if (card && !elsewhere)
            gatewayApproval(billKey, amount, t.card);
        // All tender lines go on the payer's visit, whichever player's charges they cover.
        Params tender = visit(payer);
        tender.insert({{QStringLiteral("APAY_CODE"), t.code},
                       {QStringLiteral("APAY_AMT"), num(amount)},
                       {QStringLiteral("AREMARKS"), t.remarks},
                       {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
        call(QStringLiteral("PR_HAI030_03"), tender);
        // Ledger key shared by both kinds of ledger row, using the bill key rather than the bill
        // number.
        const Params bill{{QStringLiteral("ASALE_DATE"), m_date},
                          {QStringLiteral("AUPJANG_CODE"), kUpjang},
                          {QStringLiteral("APOS_NO"), kPos},
                          {QStringLiteral("ABILL_NO"), billKey},
                          {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
        if (elsewhere) {
            Params p = bill;
            p.insert({{QStringLiteral("ASALE_YN"), QStringLiteral("Y")},
                      {QStringLiteral("AAGREE_YN"), QStringLiteral("Y")},
                      {QStringLiteral("ASALE_AMT"), num(amount)},
                      {QStringLiteral("ACARD_NO"), t.card.cardNo},
                      {QStringLiteral("AHALBU_MONTH"), QStringLiteral("0")},
                      {QStringLiteral("AAGREE_NO"), t.card.agreeNo.isEmpty()
                                                        ? QStringLiteral("E%1").arg(pad(no, 7))
                                                        : t.card.agreeNo},
                      {QStringLiteral("ACARD_COMPANY_CODE"), t.card.companyCode},
                      {QStringLiteral("ACARD_COMPANY_NAME"), t.card.companyName},
                      {QStringLiteral("AAGREE_DATE"), m_date},
                      {QStringLiteral("ANORMAL_AGREE_YN"), QStringLiteral("N")}});
            call(QStringLiteral("PR_HZI010_04"), p);
        } else if (t.code == QLatin1String("160")) {
            Params p = bill;
            p.insert({{QStringLiteral("APUB_NO"), t.remarks},
                      {QStringLiteral("APUB_KIND"), t.remarks.left(3)},
                      {QStringLiteral("AUSE_AMT"), num(amount)}});
            call(QStringLiteral("PR_HZI010_05"), p);
        }
    }

    // The receipt items of every paid line, as the payment dialog writes them for its row.
    for (const CashierLine &l : team.lines) {
        // Every line gets the same set of receipt-item fields, each set to zero, prepaid lines
        // included.
        Params items = visit(l);
        for (const char *name :
             {"ASALE_QTY", "AEXCISE_AMT", "AEDU_AMT", "AVILLAGE_AMT", "ASPORTS_AMT", "ACART_AMT",
              "AVAT_AMT", "AETCSALE_FEE", "AVIRTUALENTR_FEE", "AGOLF_LOUNGE_AMT",
              "ASHADE_HOUSE1T_AMT", "ASHADE_HOUSE5T_AMT", "ASHADE_HOUSE15T_AMT", "AGOLFETC_AMT"})
            items.insert(QLatin1String(name), QStringLiteral("0"));
        call(QStringLiteral("PR_HAI030_05"), items);
    }
    // When releaseMarks is false, every mark set earlier stays in place after settle returns.
    if (releaseMarks) {
        for (const CashierLine &l : team.lines)
            mark(l, false);
    }
    // Returns the team's "D" bill number; the prepaid bill numbers are not returned.
    return no;
}

} // namespace server::demo
