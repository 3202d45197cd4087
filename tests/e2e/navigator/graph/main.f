      PROGRAM MAIN
      CALL TOP
      CALL RECA
      CALL FACT(3)
      CALL ALT
      CALL EXTRN
      CALL EXTLIB
      END
