-- Step 2: the server functions used inside SQL, on PostgreSQL. SQLite registers its twins on
-- every connection instead (Functions.cpp), so there the step only records its number.
--
-- Released: this text never changes. A change to a function is a new step that replaces it
-- (CREATE OR REPLACE FUNCTION).

CREATE OR REPLACE FUNCTION FN_GET_CODE_NAME(p_head text, p_code text) RETURNS text
LANGUAGE sql STABLE AS $$
SELECT COALESCE((SELECT DETAIL_NAME FROM ZX010MS
                  WHERE HEAD = p_head AND TRIM(DETAIL) = TRIM(p_code) AND TRIM(DETAIL) <> ''
                  ORDER BY SORT_SEQ, DETAIL LIMIT 1), '')
$$;

CREATE OR REPLACE FUNCTION FN_GET_CODE_NAME(p_head text, p_code bigint) RETURNS text
LANGUAGE sql STABLE AS $$
SELECT FN_GET_CODE_NAME(p_head, p_code::text)
$$;

CREATE OR REPLACE FUNCTION FN_DZH030_02(p_rsv_no text) RETURNS bigint
LANGUAGE sql STABLE AS $$
SELECT COALESCE(SUM(DEPOSIT_AMT), 0)::bigint FROM CA030MS WHERE RSV_NO = p_rsv_no
$$;

-- The rule is that of server::maskPersonalText (Functions.h): a change to that rule needs a
-- later step that replaces this function.
CREATE OR REPLACE FUNCTION FN_ZA010MS_04(p_text text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t text;
    card text;
    eq integer;
    keep integer;
    seen integer := 0;
    c text;
    result text := '';
BEGIN
    IF p_text IS NULL THEN
        RETURN NULL;
    END IF;
    t := btrim(p_text, ' ');
    eq := strpos(t, '=');
    IF eq > 0 THEN
        card := substr(t, 1, eq - 1);
        IF card ~ '^[0-9]{13,19}$' THEN
            RETURN substr(card, 1, 12) || repeat('*', length(card) - 12) || '='
                   || repeat('*', length(t) - eq);
        END IF;
        RETURN p_text;
    END IF;
    IF t ~ '^[0-9]{13}$' OR t ~ '^[0-9]{6}-[0-9]{7}$' THEN
        keep := 7;
    ELSIF t ~ '^[0-9][0-9 -]*$'
          AND length(regexp_replace(t, '[^0-9]', '', 'g')) BETWEEN 14 AND 19 THEN
        keep := 12;
    ELSE
        RETURN p_text;
    END IF;
    FOR i IN 1..length(t) LOOP
        c := substr(t, i, 1);
        IF c ~ '^[0-9]$' THEN
            seen := seen + 1;
            IF seen > keep THEN
                c := '*';
            END IF;
        END IF;
        result := result || c;
    END LOOP;
    RETURN result;
END;
$$;
