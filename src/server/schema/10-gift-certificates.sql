-- Step 10: the registry of the club's own gift certificates.
-- - HA083MS: one row per certificate the club has issued ("자사상품권", kinds of K0006 with
--   ITEM2 'Y'): its number, kind (the first three characters of the number), face amount and
--   the amount still to be used. PR_HZI010_05 takes a use off REMAIN_AMT under the row's lock
--   and gives it back when the bill's certificate uses are cancelled. Other companies'
--   certificates are only recorded in HA080MS and have no row here.
--
-- Released: this text never changes.

CREATE TABLE IF NOT EXISTS HA083MS (
    PUB_NO TEXT NOT NULL,
    PUB_KIND TEXT NOT NULL,
    FACE_AMT BIGINT NOT NULL,
    REMAIN_AMT BIGINT NOT NULL,
    ISSUE_DATE TEXT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_HA083MS PRIMARY KEY (PUB_NO)
);
