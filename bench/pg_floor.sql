-- The floor of the duplication on PostgreSQL: the same per-product reads, writes and commits as
-- the program's run, done by a loop inside the server, so no statement crosses the network.
CREATE OR REPLACE PROCEDURE bench_floor(p_origin smallint, p_dest smallint, p_depot integer,
                                        p_doc numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_product record;
    v_stock record;
    v_total numeric;
    v_date date := current_date;
BEGIN
    FOR v_product IN SELECT mpronome, mprocod FROM mpro ORDER BY mprocod LOOP
        v_total := 0;
        FOR v_stock IN
            SELECT t1.mdepcod, t2.mdepativo, t1.mprocod, t1.destcod, t1.mestqtdis, t1.mestqtres,
                   t1.mestqtemb
              FROM mest t1 INNER JOIN mdep t2
                ON t2.destcod = t1.destcod AND t2.mdepcod = t1.mdepcod
             WHERE t1.destcod = p_origin AND t1.mprocod = v_product.mprocod AND t2.mdepativo = 0
             ORDER BY t1.destcod
        LOOP
            v_total := v_total + v_stock.mestqtdis + v_stock.mestqtemb + v_stock.mestqtres;
        END LOOP;
        IF v_total > 0 THEN
            BEGIN
                INSERT INTO mkar (mprocod, mkarest, mkarsis, mkardoc, mkarser, mkarclifor, mkarDep, mkarqtde, mkarDepdes, mkarestdes, dcccod, dccdepto, mkardtlan, mkardtval, mkarLote, mkarES, mkartipolan, mkarcmc, mkarcms, mkarprvcc, mkarprcus, mkarlan05, mkarhis1, mkarhis2, mkarQtBx, mkarQtpcn, mkarprvccD, mkarmatfun, mkarprcusD, mkarICM, mkarIPI, mkarTan, mkarpar01, mkarpar02, mkarpar03, mkarpar04, mkarpar05, mkarNrNF, mkarversao, mkarTransf01, mkarTransfUsr, mkarRPL, mkarusr, mkardtalt, mkarRPL2, mkarPar90, mkarPar91, mkarPar92, mkarPar93, mkarPar94, mkarPar95, mkarPar96, mkarPar97, mkarPar98, mkarPar99)
                VALUES (v_product.mprocod, p_dest, 'MAT', p_doc, 'AT', 1, p_depot, v_total, 0, 0,
                        1, 1, v_date, v_date, 0, 'E', 'E', 0, 0, 0, 0, 0, '', '',
                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, DATE '1753-01-01', 0, 0, 0, 0, 0, 0, 0, 0, 0, DATE '1753-01-01', '');
            EXCEPTION WHEN unique_violation THEN
                NULL;
            END;
            BEGIN
                INSERT INTO mest (destcod, mdepcod, mprocod, mestqtdis, mestqtmin, mestqtmax, mestqtEtq, mestData, mestqtres, mestlocal, mestQtpcn, mestXqtinv, mestdtalt, mestusr, mestRPL, mestXinv, mestpar1, mestpar2, mestQtEmb, mestpar01, mestpar02, mestpar03, mestMD5, mestPar80, mestPar81, mestPar82, mestPar83, mestPar84)
                VALUES (p_dest, p_depot, v_product.mprocod, v_total, 0, 0, 0, v_date,
                        0, '', 0, 0, DATE '1753-01-01', 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, DATE '1753-01-01', '');
            EXCEPTION WHEN unique_violation THEN
                UPDATE mest SET mestqtdis = mestqtdis + v_total
                 WHERE destcod = p_dest AND mdepcod = p_depot AND mprocod = v_product.mprocod;
            END;
            COMMIT;
        END IF;
    END LOOP;
    COMMIT;
END
$$;
