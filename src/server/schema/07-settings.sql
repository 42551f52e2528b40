-- Step 7: the club's settings that every workstation must read alike.
-- - GOLF_SETTING: one value per key. The server's rules read them (with their defaults when a
--   row is missing or not well formed); `golf-admin setting` shows and changes them.
--   ROUND_MINUTES: how long a team is out on the course; a caddy or a cart on a team that tees
--   off less than this before or after another team is still out with it.
--
-- Released: this text never changes.

CREATE TABLE IF NOT EXISTS GOLF_SETTING (
    SETTING_KEY TEXT NOT NULL,
    SETTING_VALUE TEXT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_GOLF_SETTING PRIMARY KEY (SETTING_KEY)
);

INSERT INTO GOLF_SETTING (SETTING_KEY, SETTING_VALUE)
    SELECT 'ROUND_MINUTES', '300'
    WHERE NOT EXISTS (SELECT 1 FROM GOLF_SETTING WHERE SETTING_KEY = 'ROUND_MINUTES');
