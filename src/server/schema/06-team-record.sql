-- Step 6: the team record of the check-in screen.
-- - HA016MS: one row per team (business date, course, tee time) with the numbers of the team
--   panel: caddies sent out, carts charged and the cart discount in percent. The cart charge
--   procedure writes the cart numbers, the game-progress confirmation the caddy count; the
--   screen reads them back when the team is loaded, so that a save of unchanged numbers
--   leaves the team's cart rows as they are.
--
-- Released: this text never changes.

CREATE TABLE IF NOT EXISTS HA016MS (
    SALE_DATE TEXT NOT NULL,
    COME_COURSE TEXT NOT NULL,
    COME_TIME TEXT NOT NULL,
    CADY_CNT BIGINT,
    CART_CNT BIGINT,
    CART_DC_RATE BIGINT,
    U_EMP_NO TEXT,
    U_IP TEXT,
    U_DATE TEXT,
    CONSTRAINT PK_HA016MS PRIMARY KEY (SALE_DATE,COME_COURSE,COME_TIME)
);
