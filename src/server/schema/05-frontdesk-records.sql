-- Step 5: the front desk's records of who did what.
-- - HA200MS: the desk that holds a locker in state "M" (being registered): its workstation and
--   employee. Only the holder turns "M" into "I" or back into "V" automatically.
-- - HA015HS: every fee change of a visit, with the codes before and after, the green fee
--   before and after, who changed it (checked against the employee table), why, and where.
-- - SM010MS: the outbox of text messages (package meal coupons). One row per message; a
--   message is queued once (REF_KEY, e.g. the coupon number, is unique per kind) and the
--   sender marks it sent.
-- - CA023MS and HA083MS, drafts of a coupon queue and a fee-change history that nothing ever
--   wrote, give way to SM010MS and HA015HS.
--
-- Released: this text never changes.

DROP TABLE IF EXISTS CA023MS;
DROP TABLE IF EXISTS HA083MS;

ALTER TABLE HA200MS ADD COLUMN HOLD_IP TEXT;
ALTER TABLE HA200MS ADD COLUMN HOLD_EMP_NO TEXT;

CREATE TABLE IF NOT EXISTS HA015HS (
    SALE_DATE TEXT NOT NULL,
    LOCKER_NO TEXT NOT NULL,
    LOCKER_SEQ TEXT NOT NULL,
    CHANGE_SEQ BIGINT NOT NULL,
    COME_COURSE TEXT,
    COME_TIME TEXT,
    COME_NAME TEXT,
    MEMBER_NO TEXT,
    GUEST_TYPE TEXT,
    BEFORE_BUSINESS_GUBUN TEXT,
    BEFORE_CHARGE_GUBUN TEXT,
    BEFORE_RATE_GUBUN TEXT,
    BEFORE_ROUND_GUBUN TEXT,
    BEFORE_DETAIL_GUBUN TEXT,
    AFTER_BUSINESS_GUBUN TEXT,
    AFTER_CHARGE_GUBUN TEXT,
    AFTER_RATE_GUBUN TEXT,
    AFTER_ROUND_GUBUN TEXT,
    AFTER_DETAIL_GUBUN TEXT,
    BEFORE_GREEN_FEE BIGINT,
    AFTER_GREEN_FEE BIGINT,
    CHANGE_EMP_NO TEXT,
    CHANGE_EMP_NAME TEXT,
    CHANGE_REMARK TEXT,
    CHANGE_IP TEXT,
    CHANGE_DATE TEXT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_HA015HS PRIMARY KEY (SALE_DATE,LOCKER_NO,LOCKER_SEQ,CHANGE_SEQ)
);

CREATE TABLE IF NOT EXISTS SM010MS (
    MSG_NO BIGINT NOT NULL,
    MSG_KIND TEXT NOT NULL,
    REF_KEY TEXT NOT NULL,
    PHONE_NO TEXT NOT NULL,
    MSG_TEXT TEXT,
    STATUS TEXT NOT NULL,
    TRY_CNT BIGINT NOT NULL,
    LAST_ERROR TEXT,
    CREATED_DATE TEXT,
    SENT_DATE TEXT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_SM010MS PRIMARY KEY (MSG_NO)
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_SM010MS_1 ON SM010MS (MSG_KIND,REF_KEY);
CREATE INDEX IF NOT EXISTS IX_SM010MS_1 ON SM010MS (STATUS);
