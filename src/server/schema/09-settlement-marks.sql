-- Step 9: the owner of an in-settlement mark.
-- - HA090MS.PROGRAM_ID: the screen that took the mark (HAI030 the fee settlement, HAS030 the
--   settlement inquiry). With U_EMP_NO and U_IP it names the cashier who holds the visit:
--   PR_HAI030_06 lets only that cashier take the mark again or remove it, and a screen removes
--   only the marks it took itself.
--
-- Released: this text never changes.

ALTER TABLE HA090MS ADD COLUMN PROGRAM_ID TEXT;
