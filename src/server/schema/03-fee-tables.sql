-- Step 3: the fee tables (FeeSchema.h) and the rows a new database starts with: the charge
-- kinds of the reference codes and the Korean taxes of a members' course.
--
-- Released: this text never changes. A database may already hold these tables and rows from
-- before the step was numbered, so the step adds only what is missing. :NOW is the time the
-- step runs (yyyymmddhhmmss, the server's clock).

CREATE TABLE IF NOT EXISTS HK010MS (
    RULE_NO BIGINT NOT NULL,
    CHARGE_GUBUN TEXT NOT NULL,
    DAY_GUBUN TEXT NOT NULL,
    ROUND_GUBUN TEXT NOT NULL,
    COURSE_CODE TEXT NOT NULL,
    TIME_FROM TEXT NOT NULL,
    TIME_TO TEXT NOT NULL,
    DATE_FROM TEXT NOT NULL,
    DATE_TO TEXT NOT NULL,
    APPLY_CHARGE_GUBUN TEXT,
    RATE_GUBUN TEXT,
    GUEST_TYPE TEXT,
    BUSINESS_GUBUN TEXT,
    DETAIL_GUBUN TEXT,
    GREEN_FEE BIGINT,
    USE_YN TEXT,
    REMARKS TEXT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_HK010MS PRIMARY KEY (RULE_NO)
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_HK010MS_1 ON HK010MS (CHARGE_GUBUN,DAY_GUBUN,ROUND_GUBUN,COURSE_CODE,TIME_FROM,TIME_TO,DATE_FROM);

CREATE TABLE IF NOT EXISTS HK020MS (
    HOLIDAY_DATE TEXT NOT NULL,
    HOLIDAY_NAME TEXT,
    DAY_GUBUN TEXT NOT NULL,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_HK020MS PRIMARY KEY (HOLIDAY_DATE)
);

CREATE TABLE IF NOT EXISTS HK030MS (
    CHARGE_GUBUN TEXT NOT NULL,
    MEMBER_YN TEXT,
    OWN_CLASS_YN TEXT,
    DEFAULT_YN TEXT,
    REMARKS TEXT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_HK030MS PRIMARY KEY (CHARGE_GUBUN)
);

CREATE TABLE IF NOT EXISTS HK040MS (
    MENU_GUBUN TEXT NOT NULL,
    CHARGE_PATTERN TEXT NOT NULL,
    EXCISE_AMT BIGINT,
    EDU_RATE BIGINT,
    VILLAGE_RATE BIGINT,
    SPORTS_AMT BIGINT,
    VAT_RATE BIGINT,
    REMARKS TEXT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_HK040MS PRIMARY KEY (MENU_GUBUN,CHARGE_PATTERN)
);

-- Charge kinds.
INSERT INTO HK030MS (CHARGE_GUBUN, MEMBER_YN, OWN_CLASS_YN, DEFAULT_YN, REMARKS, U_EMP_NO,
    U_DATE) VALUES
    ('00', 'Y', 'Y', 'N', '정회원', 'SYS', :NOW),
    ('01', 'Y', 'Y', 'N', '부회원', 'SYS', :NOW),
    ('02', 'Y', 'Y', 'N', '준회원', 'SYS', :NOW),
    ('03', 'Y', 'Y', 'N', '주중회원', 'SYS', :NOW),
    ('04', 'Y', 'N', 'N', '위임장: 회원번호로 회원 아닌 분이 이용', 'SYS', :NOW),
    ('05', 'Y', 'Y', 'N', '가족회원', 'SYS', :NOW),
    ('20', 'N', 'N', 'N', '골프패키지', 'SYS', :NOW),
    ('21', 'N', 'N', 'N', '숙박패키지', 'SYS', :NOW),
    ('22', 'N', 'N', 'N', '조식패키지', 'SYS', :NOW),
    ('30', 'N', 'N', 'N', '단체', 'SYS', :NOW),
    ('40', 'N', 'N', 'N', '의전', 'SYS', :NOW),
    ('41', 'N', 'N', 'N', '의전(임원)', 'SYS', :NOW),
    ('42', 'N', 'N', 'N', '디너패키지', 'SYS', :NOW),
    ('43', 'N', 'N', 'N', '디너패키지(2인)', 'SYS', :NOW),
    ('88', 'N', 'N', 'N', '조조할인', 'SYS', :NOW),
    ('95', 'N', 'N', 'N', '회원동반', 'SYS', :NOW),
    ('99', 'N', 'N', 'Y', '일반: 요청이 없는 비회원', 'SYS', :NOW)
ON CONFLICT (CHARGE_GUBUN) DO NOTHING;

-- Taxes per player: the excise and the sports promotion fund in won; the education and
-- village taxes per mille of the excise; VAT per mille of the taxable supply. "0%" is
-- the pattern of the member kinds.
INSERT INTO HK040MS (MENU_GUBUN, CHARGE_PATTERN, EXCISE_AMT, EDU_RATE, VILLAGE_RATE,
    SPORTS_AMT, VAT_RATE, REMARKS, U_EMP_NO, U_DATE) VALUES
    ('21', '%', 12000, 300, 300, 3000, 100,
     '그린피(비회원): 개별소비세 12,000원, 교육세·농어촌특별세 각 30%, 체육진흥기금 3,000원, 부가세 10%', 'SYS', :NOW),
    ('21', '0%', 12000, 300, 300, 0, 100,
     '그린피(회원): 체육진흥기금 없음', 'SYS', :NOW),
    ('22', '%', 0, 0, 0, 0, 100,
     '카트료: 부가세 10%', 'SYS', :NOW),
    ('23', '%', 0, 0, 0, 0, 100,
     '대여료: 부가세 10%', 'SYS', :NOW),
    ('20', '%', 0, 0, 0, 0, 100,
     '기타대여·카드할인: 부가세 10%', 'SYS', :NOW)
ON CONFLICT (MENU_GUBUN, CHARGE_PATTERN) DO NOTHING;
