-- Step 8: prepaid-card top-ups taken with a cash receipt, and the cash-receipt settings.
-- - PREPAID_TOPUP: one row per top-up of a prepaid card sold at the cash-receipt dialog, under
--   the visit it was sold with (SALE_DATE is the day of the sale, BILL_NO the cash receipt's key:
--   locker number + locker sequence) and numbered per visit by the number allocator. The card
--   number is kept only in its masked display form.
-- - GOLF_SETTING rows read by the cash-receipt dialog and its procedures:
--   SUNBUL_CARD_PREFIX: the six leading digits of the club's prepaid cards. Cash lines whose
--     remarks begin with it were paid by prepaid card and give no cash receipt; the daily
--     reports group on it too.
--   CASH_RECEIPT_IDENT_NO: the ten-digit number a cash receipt is issued to when the customer
--     gives none.
--
-- Released: this text never changes.

CREATE TABLE IF NOT EXISTS PREPAID_TOPUP (
    SALE_DATE TEXT NOT NULL,
    LOCKER_NO TEXT NOT NULL,
    LOCKER_SEQ BIGINT NOT NULL,
    SEQ_NO BIGINT NOT NULL,
    BILL_NO TEXT NOT NULL,
    SUNBUL_AMT BIGINT NOT NULL,
    SUNBUL_CARDNO TEXT NOT NULL,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_PREPAID_TOPUP PRIMARY KEY (SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO)
);

INSERT INTO GOLF_SETTING (SETTING_KEY, SETTING_VALUE)
    SELECT 'SUNBUL_CARD_PREFIX', '164275'
    WHERE NOT EXISTS (SELECT 1 FROM GOLF_SETTING WHERE SETTING_KEY = 'SUNBUL_CARD_PREFIX');

INSERT INTO GOLF_SETTING (SETTING_KEY, SETTING_VALUE)
    SELECT 'CASH_RECEIPT_IDENT_NO', '0100001234'
    WHERE NOT EXISTS (SELECT 1 FROM GOLF_SETTING WHERE SETTING_KEY = 'CASH_RECEIPT_IDENT_NO');
